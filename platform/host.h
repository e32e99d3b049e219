#pragma once
// What differs between the game as a program on a desktop and as a page in a browser: the browser owns
// the frame loop and the clock's pacing, has no threads, keeps saved files in its own storage and ships
// its fonts with the page. The desktop's side is platform/native_host.cpp, the browser's
// platform/web/web_host.cpp; each build links one of them.

#include <filesystem>
#include <functional>
#include <future>
#include <string>

namespace qv::host {

// Runs `frame` until it returns false. The browser calls it once per display refresh instead and never
// returns here: what the caller holds stays alive for the page's life.
void RunFrames(std::function<bool()> frame);

// How work that may go on beside the window's opening is launched: on a thread of its own where there
// are threads, else on this thread when it is waited for.
std::launch BesideLaunch();

// Runs `work` as an SDK's worker thread would and waits for it; without threads, right here.
void RunAsWorker(const std::function<void()>& work);

// Whether the backend waits for a frame's turn itself (SDL_Delay, waiting for events); false where the
// host already paces frames and a wait would only block it.
bool BackendWaitsForFrames();

// Whether the window asks for the display's full pixel density.
bool HighDensityWindow();

// The folder that holds the font file `file` normally found in `systemDir`.
std::filesystem::path FontFolder(const char* systemDir);

// What the saved progress's store said at opening (it will not be kept, a file was damaged), already on
// standard error: a host whose player sees no terminal shows it too.
void TellStoreProblems(const std::string& text);

// Called before the sound device opens.
void BeforeSoundOpens();

// Called once the first frame is on screen, for a host that shows something of its own until then.
void FirstFrameShown();

// Called after the saved progress was written, so a host that keeps files elsewhere can store them too.
void DataSaved();

}  // namespace qv::host
