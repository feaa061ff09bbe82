#include "Application.h"
#include "Startup.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    return RunProgram(application, CreateWindows);
}
