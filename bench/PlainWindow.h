#pragma once
// The main window's six components with the properties TFORM1 gives them, built
// by hand in plain Qt: the floor for creating the window from its layout, and a
// reference for the whole program's start-up and memory.

#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QObject>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <limits>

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

    static void Place(QWidget& widget, int left, int top, int width, int height)
    {
        widget.setGeometry(left, top, width, height);
        SetFont(widget, 32);
        widget.show();
    }

    TPlainWindow()
    {
        Window.setAutoFillBackground(true);
        QPalette palette = Window.palette();
        palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Active, QPalette::Button));
        Window.setPalette(palette);
        SetFont(Window, 11);
        Window.setWindowTitle(QStringLiteral("Form1"));
        Window.move(351, 204);
        Window.resize(1045, 644);

        for (QLineEdit* edit : {Edit1, Edit2})
            edit->setMaxLength(std::numeric_limits<int>::max());
        Place(*Edit1, 0, 64, 1017, 45);
        Edit1->setText(QStringLiteral("1112323234124124"));
        Place(*Button1, 528, 8, 153, 49);
        Button1->setText(QStringLiteral("Generisi"));
        Place(*Button2, 696, 8, 153, 49);
        Button2->setText(QStringLiteral("<<<<<"));
        Place(*Edit2, 24, 8, 257, 45);
        Edit2->setText(QStringLiteral("01234567890"));
        Place(*Button3, 296, 8, 209, 49);
        Button3->setText(QStringLiteral("UPC u trake"));
        Timer1->setTimerType(Qt::PreciseTimer);
        Timer1->setInterval(30);

        for (QPushButton* button : {Button1, Button2, Button3})
            QObject::connect(button, &QPushButton::clicked, [] {});
        QObject::connect(Timer1, &QTimer::timeout, [] {});
        QWidget::setTabOrder(Edit1, Button1);
        QWidget::setTabOrder(Button1, Button2);
        QWidget::setTabOrder(Button2, Edit2);
        QWidget::setTabOrder(Edit2, Button3);
    }
};

} // namespace Bench
