#pragma once
// The level's game input: 36 states fed by the keyboard through a key map and
// by the first joystick, refreshed once per frame by Update().
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

namespace trassa::game {

enum TDXInputState : int {
  isUp = 0,
  isDown = 1,
  isLeft = 2,
  isRight = 3,
  isButton1 = 4,  // button n is isButton1 + n - 1, up to button 32 (state 35)
  isButton9 = 12,
  isButton32 = 35,
};
inline constexpr int kInputStateCount = 36;
using TDXInputStates = std::bitset<kInputStateCount>;

// Virtual-key codes of the keys the map uses.
inline constexpr std::uint32_t VK_ESCAPE = 27;
inline constexpr std::uint32_t VK_LEFT = 37;
inline constexpr std::uint32_t VK_UP = 38;
inline constexpr std::uint32_t VK_RIGHT = 39;
inline constexpr std::uint32_t VK_DOWN = 40;
inline constexpr std::uint32_t VK_F2 = 113;

// For each state, up to three virtual-key codes; 0 is no key.
using TKeyAssigns = std::array<std::array<std::uint32_t, 3>, kInputStateCount>;
// The map of the levels: up = Up, down = Down, right = Right, button 1 = Esc,
// button 9 = F2, nothing else.
TKeyAssigns DefaultKeyAssigns();

class TDXInput {
 public:
  TDXInput();
  ~TDXInput();
  TDXInput(const TDXInput&) = delete;
  TDXInput& operator=(const TDXInput&) = delete;

  // The states as of the last Update().
  TDXInputStates States;
  bool ActiveOnly = true;  // while the application is inactive every state reads released

  struct KeyboardDevice {
    bool Enabled = true;
    TKeyAssigns Assigns = DefaultKeyAssigns();
    // Held keys by virtual-key code (0..255), fed by the window's key events.
    void SetKey(std::uint32_t virtualKey, bool down);
    bool KeyDown(std::uint32_t virtualKey) const;
    void ReleaseAll() { keys_.reset(); }

   private:
    std::bitset<256> keys_;
  } Keyboard;

  struct JoystickDevice {
    bool Enabled = true;
    int DeadZoneX = 50, DeadZoneY = 50;  // percent of the travel from centre to end
    int RangeX = 1000, RangeY = 1000;    // axis readings run -Range..Range
    // Raw axis positions (-32768..32767) and buttons (1..32), fed by the
    // first joystick or by tests.
    void SetRawAxis(int axis, int raw);
    void SetButton(int button, bool down);
    // Scaled readings: 0 within the dead zone.
    int X() const;
    int Y() const;
    bool Button(int button) const;

   private:
    friend class TDXInput;
    int raw_[2] = {0, 0};
    std::uint32_t buttons_ = 0;
  } Joystick;

  // Opens the first game controller when one is attached; Update() then
  // reads it.  Returns whether one is open.
  bool OpenFirstJoystick();

  void SetApplicationActive(bool active) { active_ = active; }
  // Reads the devices and sets exactly the states they report.
  void Update();

 private:
  struct Device;
  bool active_ = true;
  std::unique_ptr<Device> device_;
};

}  // namespace trassa::game
