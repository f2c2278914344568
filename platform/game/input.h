// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level's game input: 36 states fed by the keyboard through a key map,
// by the first joystick without a controller layout, and by every attached
// game controller; refreshed once per frame by Update().  The devices' held
// keys, axes and buttons are fed in by the window's events (the level host)
// or by tests; nothing here talks to the devices itself.
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace trassa::game {

class TapeDeck;

enum TDXInputState : int {
  isUp = 0,
  isDown = 1,
  isLeft = 2,
  isRight = 3,
  isButton1 = 4,  // button n is isButton1 + n - 1, up to button 32 (state 35)
  isButton32 = 35,
};
inline constexpr int kInputStateCount = 36;
using TDXInputStates = std::bitset<kInputStateCount>;

// Virtual-key codes of the keys the map uses.
inline constexpr std::uint32_t VK_LEFT = 37;
inline constexpr std::uint32_t VK_UP = 38;
inline constexpr std::uint32_t VK_RIGHT = 39;
inline constexpr std::uint32_t VK_DOWN = 40;

// A game controller's buttons and axes, numbered as SDL's controller layout
// numbers them.
enum class PadButton : int {
  kSouth = 0,
  kEast,
  kWest,
  kNorth,
  kBack,
  kGuide,
  kStart,
  kLeftStick,
  kRightStick,
  kLeftShoulder,
  kRightShoulder,
  kDpadUp,
  kDpadDown,
  kDpadLeft,
  kDpadRight,
  kMisc1,
  kPaddle1,
  kPaddle2,
  kPaddle3,
  kPaddle4,
  kTouchpad,
};
inline constexpr int kPadButtonCount = 21;
enum class PadAxis : int { kLeftX = 0, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger };
inline constexpr int kPadAxisCount = 6;

// For each state, up to three virtual-key codes; 0 is no key.
using TKeyAssigns = std::array<std::array<std::uint32_t, 3>, kInputStateCount>;
// The map of the levels: up = Up, down = Down, right = Right, nothing else.
// The levels read no other state: Esc reaches them as the typed character
// 27, F2 through the speaker's own watch of the key events.
TKeyAssigns DefaultKeyAssigns();

class TDXInput {
 public:
  TDXInput() = default;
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

  // The first joystick that has no controller layout; its settings (dead
  // zones and ranges) also read the controllers' sticks and triggers.
  struct JoystickDevice {
    bool Enabled = true;
    int DeadZoneX = 50, DeadZoneY = 50, DeadZoneZ = 50;  // percent of the travel from centre to end
    int RangeX = 1000, RangeY = 1000, RangeZ = 1000;    // axis readings run -Range..Range
    // Raw axis positions (-32768..32767) and buttons (1..32).
    void SetRawAxis(int axis, int raw);
    void SetButton(int button, bool down);
    // Centred stick, no button held.
    void ReleaseAll();
    // Scaled readings: 0 within the dead zone.
    int X() const;
    int Y() const;
    bool Button(int button) const;

   private:
    int raw_[2] = {0, 0};
    std::uint32_t buttons_ = 0;
  } Joystick;

  // Game controllers: devices whose buttons and axes SDL's mapping database
  // names, any number attached at once, each known by its device id.  Each
  // adds to the states while attached: the left stick exactly as the
  // joystick's stick (the joystick's dead zones and ranges), the d-pad as
  // the four directions, the south button and the right trigger (beyond the
  // joystick's Z dead zone) as right, the throttle; controller button n
  // (PadButton n - 1) sets button n.
  struct ControllerDevices {
    bool Enabled = true;
    // A newly attached controller, centred and with nothing held; attaching
    // one that is attached already changes nothing.
    void Attach(int id);
    // The controller is gone, and with it everything it held.
    void Detach(int id);
    // Raw readings: sticks -32768..32767, triggers 0..32767.  Ignored for a
    // controller that is not attached.
    void SetAxis(int id, PadAxis axis, int raw);
    void SetButton(int id, PadButton button, bool down);
    // Every controller stays attached, centred and with nothing held.
    void ReleaseAll();
    bool Attached(int id) const;
    int Count() const { return static_cast<int>(pads_.size()); }

   private:
    friend class TDXInput;
    struct Pad {
      int id = 0;
      std::array<int, kPadAxisCount> axes{};
      std::uint32_t buttons = 0;  // bit n: PadButton n
    };
    Pad* Find(int id);
    std::vector<Pad> pads_;
  } Controllers;

  // Lets go of every held key, stick, trigger and button of every device.
  void ReleaseAll();
  // Whether the level window is the foreground window.  Losing it releases
  // everything held: the releases made meanwhile never reach the level.
  void SetApplicationActive(bool active);
  // Sets exactly the states the devices report (or, through a tape deck,
  // the states the deck gives).  One call is the input update of one frame.
  void Update();
  // The deck the states go through; nullptr: none.
  void UseTape(TapeDeck* deck) { tape_ = deck; }

 private:
  void AddControllerStates(const ControllerDevices::Pad& pad, TDXInputStates& states) const;
  TDXInputStates ReadDevices() const;
  bool active_ = true;
  TapeDeck* tape_ = nullptr;
};

}  // namespace trassa::game
