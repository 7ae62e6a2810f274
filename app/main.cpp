// The process entry: everything happens in the Application.
#include "app/application.h"

int main(int argc, char** argv)
{
    Application application(argc, argv);
    return application.run();
}
