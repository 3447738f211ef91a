#pragma once
// The one fixture of every suite that tests TForm1: a fresh main window per
// test, its layout streamed in from the program's resource TFORM1 as the
// program does it, and StartX back at 0 before and after. A platform's suite
// adds what its platform needs before the window is made (BeforeForm: the
// recording platform's resource, a message box that records) and reaches
// the window through its own peers.

#include "app/Unit1.h"
#include "barcode/Scrolling.h"
#include "vcl/components/FormResource.h"

#include <gtest/gtest.h>

#include <memory>

namespace TestSupport {

class TForm1Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Barcode::StartX = 0;
        BeforeForm();
        Form = std::make_unique<TForm1>(nullptr);
        Vcl::ReadFormResource(*Form);
    }
    void TearDown() override
    {
        Form.reset();
        AfterForm();
        Barcode::StartX = 0;
    }
    virtual void BeforeForm() {}
    virtual void AfterForm() {}

    std::unique_ptr<TForm1> Form;
};

} // namespace TestSupport
