#include <QApplication>
#include <QLocale>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication App(argc, argv);
    QLocale::setDefault(QLocale::c());
    QMainWindow W;
    W.setWindowTitle("Kelvo");
    W.resize(800, 600);
    W.show();
    return App.exec();
}
