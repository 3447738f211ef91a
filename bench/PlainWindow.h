#pragma once
// The main window's six components with the properties TFORM1 gives them, built
// by hand in plain Qt: the floor for creating the window from its layout, and a
// reference for the whole program's start-up and memory. The rectangles, texts,
// fonts and tab order come from the layout itself (ProgramLayout.h), read once
// before the first window is built.
//
// Where it differs from the program: its fields are QLineEdits, where the
// program's are the layer's own editor (vcl/qt/edit/), which lays out only the
// part of its text it shows; and it names nothing for assistive technology.

#include "bench/ProgramLayout.h"

#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QObject>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <limits>
#include <string>
#include <utility>

namespace Bench {

// As a Qt programmer would write it: the fonts, palettes, geometry, texts, tab
// order and connections that TFORM1 asks for, nothing read and nothing looked
// up by name.
struct TPlainWindow {
    QWidget Window;
    QLineEdit* Edit1 = new QLineEdit(&Window);
    QPushButton* Button1 = new QPushButton(&Window);
    QPushButton* Button2 = new QPushButton(&Window);
    QTimer* Timer1 = new QTimer(&Window);
    QLineEdit* Edit2 = new QLineEdit(&Window);
    QPushButton* Button3 = new QPushButton(&Window);

    static QFont SansSerif(int pixels)
    {
        QFont font;
        font.setFamily(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(pixels);
        return font;
    }

    static void SetFont(QWidget& widget, int pixels)
    {
        widget.setFont(SansSerif(pixels));
        QPalette palette = widget.palette();
        const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, text);
        widget.setPalette(palette);
    }

    static void Place(QWidget& widget, const TControlLayout& layout)
    {
        widget.setGeometry(layout.Left, layout.Top, layout.Width, layout.Height);
        SetFont(widget, layout.FontPixels);
        widget.show();
    }

    TPlainWindow()
    {
        const TProgramLayout& layout = ProgramLayout();
        Window.setAutoFillBackground(true);
        QPalette palette = Window.palette();
        palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Active, QPalette::Button));
        Window.setPalette(palette);
        SetFont(Window, layout.Form.FontPixels);
        Window.setWindowTitle(QString::fromStdString(layout.Form.Text));
        Window.move(layout.Form.Left, layout.Form.Top);
        Window.resize(layout.Form.Width, layout.Form.Height);

        for (QLineEdit* edit : {Edit1, Edit2})
            edit->setMaxLength(std::numeric_limits<int>::max());
        const std::pair<QWidget*, const TControlLayout*> controls[] = {{Edit1, &layout.Edit1},
                                                                       {Button1, &layout.Button1},
                                                                       {Button2, &layout.Button2},
                                                                       {Edit2, &layout.Edit2},
                                                                       {Button3, &layout.Button3}};
        for (const auto& [widget, control] : controls) {
            Place(*widget, *control);
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                edit->setText(QString::fromStdString(control->Text));
            else
                static_cast<QPushButton*>(widget)->setText(QString::fromStdString(control->Text));
        }
        Timer1->setTimerType(Qt::PreciseTimer);
        Timer1->setInterval(layout.TimerInterval);

        for (QPushButton* button : {Button1, Button2, Button3})
            QObject::connect(button, &QPushButton::clicked, [] {});
        QObject::connect(Timer1, &QTimer::timeout, [] {});
        QWidget* previous = nullptr;
        for (const TControlLayout* control : layout.InTabOrder()) {
            QWidget* widget = nullptr;
            for (const auto& [candidate, placed] : controls)
                if (placed == control)
                    widget = candidate;
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
};

} // namespace Bench
