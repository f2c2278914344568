#pragma once
// A launcher form in a world of its own: the system folder (XDG_DATA_HOME)
// and the current folder are fresh temporary folders, the toolkit's clock is
// the test's, and programs and mail links go to recording hooks instead of
// being started.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "launcher/main_form.h"
#include "platform/system/code_page.h"
#include "platform/system/folders.h"
#include "platform/system/program_start.h"
#include "platform/ui/application.h"
#include "shared/scramble.h"

namespace trassa::launcher::test {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Plain lines, each with CR LF.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// The children of a panel of one kind, bottom to top: the tests reach the
// panels' controls through the form, as the player does.
template <class T>
std::vector<T*> ChildrenOf(const ui::Control& parent) {
  std::vector<T*> found;
  for (ui::Control* c : parent.Children())
    if (T* t = dynamic_cast<T*>(c)) found.push_back(t);
  return found;
}

inline std::string Cp(const char* utf8) { return sys::Utf8ToCp1251(utf8).value(); }

class PanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("launcher_panels_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "xdg");
    fs::create_directories(root / "game");
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    oldCwd = fs::current_path();
    fs::current_path(root / "game");
    gameDir = fs::current_path();
    ui::App().Initialize();
    ui::App().SetClock([this] { return now; });
    sys::SetStartHook([this](const std::string& path) { started.push_back(path); });
    sys::SetMailLinkHook([this](const std::string& link) { mailed.push_back(link); });
  }
  void TearDown() override {
    sys::SetStartHook({});
    sys::SetMailLinkHook({});
    ui::App().SetClock({});
    fs::current_path(oldCwd);
    fs::remove_all(root);
  }

  fs::path TempDir() const { return fs::path(sys::WindowsDir()) / "Temp"; }

  // The records pair beside the launcher, in its scrambled form.
  void PutRecords(const std::vector<std::string>& scores, const std::vector<std::string>& names) {
    WriteBytes(gameDir / "ressc.dat", Lines(scores));
    WriteBytes(gameDir / "resna.dat", Lines(names));
    shared::ScrambleFile((gameDir / "ressc.dat").string());
    shared::ScrambleFile((gameDir / "resna.dat").string());
  }

  static void ClickAt(ui::Form& f, int x, int y) {
    f.InjectMouseMove(x, y);
    f.InjectMouseDown(ui::MouseButton::Left, x, y);
    f.InjectMouseUp(ui::MouseButton::Left, x, y);
  }
  static void ClickCentre(ui::Form& f, const ui::Control& c) {
    ClickAt(f, c.FormX() + c.Width() / 2, c.FormY() + c.Height() / 2);
  }

  fs::path root;
  fs::path oldCwd;
  fs::path gameDir;
  std::uint64_t now = 1000;
  std::vector<std::string> started;
  std::vector<std::string> mailed;
};

}  // namespace trassa::launcher::test
