// The baseline of the start-up benchmark: the same generated form on a plain
// widget, with Qt's own controls and none of the program's code, started and
// shown the way the program starts and shows its main window.

#include <QApplication>
#include <QWidget>

#include "ui_Unit1.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    Ui::TForm1 form;
    form.setupUi(&window);
    window.show();
    return app.exec();
}
