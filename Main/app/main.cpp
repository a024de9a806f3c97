/*
 * Builds the Qt application and returns RunGravlin's result as the exit code.
 */
#include "app/GravlinApp.h"

#include <QApplication>
#include <QDebug>

int main(int argc, char** argv) {
    qDebug("enter main function.\n");
    QApplication app(argc, argv);
    return RunGravlin(app);
}
