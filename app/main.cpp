// Lirvane: start the platform and the GIF engine, create the alphabet window,
// run until it closes, tear down.
#include <cstdlib>

#include "alphabet/Unit1.h"
#include "app/CommandLine.h"
#include "gif/GIFImage.h"
#include "platform/controls/Application.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Translation.h"

int main(int argc, char** argv) {
    using platform::Application;

    // The language is chosen before any thread starts: the choice may set LANGUAGE.
    platform::MessageLanguage();
    if (const int answered = app::AnswerCommandLine(argc, argv); answered != app::kGoOn) return answered;
    if (!platform::OpenDisplay()) return EXIT_FAILURE;
    gif::StartUp();

    try {
        Application.Initialize();
        Application.SetTitle("Lirvane");
        Application.CreateForm(alphabet::Form1);
        Application.Run();
    } catch (const platform::EDisplayError& error) {
        Application.FailDisplay(error);
    } catch (const platform::Exception& error) {
        Application.ShowException(error);
    }

    const bool displayFailed = Application.DisplayFailed();
    Application.DestroyForms();
    gif::ShutDown();
    return displayFailed ? EXIT_FAILURE : EXIT_SUCCESS;
}
