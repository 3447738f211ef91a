#pragma once
// The window behind a TButton.

#include <QPushButton>

namespace Vcl {

// A push button that takes Return and the keypad's Enter exactly as it takes
// Space: held down while the key is, clicked once when it is let go, as the
// program's buttons take them on every platform. Qt's own button takes Enter
// only in a dialog.
class TButtonWidget : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

} // namespace Vcl
