/*
 * Sets up Qt, hands the command line to the application object and runs the event loop.
 */
#include "editor/CPlanyxApp.h"
#include "platform/QtTranslations.h"

#include <QApplication>

// The application object, made before the program's entry point.
vexdraw::CPlanyxApp theApp;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    platform::InstallQtTranslations();
    QApplication::setApplicationName(QStringLiteral("Vexdraw"));
    QApplication::setOrganizationName(QStringLiteral("Ovelt"));
    QApplication::setApplicationVersion(QStringLiteral("2.3.0.0"));
    QStringList arguments = QApplication::arguments();
    // The first argument is the program itself.
    arguments.removeFirst();
    theApp.setArguments(arguments);
    // When InitInstance fails, no event loop runs and the exit code is 1; ExitInstance is called
    // either way.
    const int result = theApp.InitInstance() ? QApplication::exec() : 1;
    theApp.ExitInstance();
    return result;
}
