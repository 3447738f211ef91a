// The floor for the whole-program start-up and memory figures: an empty Qt
// window of the program's size, position and title, and nothing else.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.setGeometry(351, 204, 1045, 644);
    window.show();
    return app.exec();
}
