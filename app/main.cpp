// Lirvane: start the platform and the GIF engine, create the alphabet window,
// run until it closes, tear down.
#include <cstdlib>

#include "alphabet/Unit1.h"
#include "gif/GIFImage.h"
#include "platform/controls/Application.h"
#include "platform/core/SysUtils.h"

int main() {
    using platform::Application;

    if (!platform::OpenDisplay()) return EXIT_FAILURE;
    gif::StartUp();

    try {
        Application.Initialize();
        Application.SetTitle("Lirvane");
        Application.CreateForm(alphabet::Form1);
        Application.Run();
    } catch (const platform::Exception& error) {
        Application.ShowException(error);
    }

    Application.DestroyForms();
    gif::ShutDown();
    return EXIT_SUCCESS;
}
