#pragma once
// Plays a WAV sound from memory, asynchronously: the stand-in for the platform's sound call that
// the resource picker's preview uses. The Qt Multimedia player feeds the samples to the default
// audio output; tests install a player of their own.

#include <memory>

namespace mox {

struct TWavSound;

class IWavePlayer {
public:
  virtual ~IWavePlayer() = default;
  // Starts the sound and returns at once; the sound playing before is stopped first. GUI thread.
  virtual void Play(const TWavSound& sound) = 0;
  // Stops the sound playing, if any.
  virtual void Stop() = 0;
};

// The player on the default audio output. A sound that no output can play is not played; the
// Info message "Cannot play sound: " and the reason says why.
std::unique_ptr<IWavePlayer> CreateQtWavePlayer();

} // namespace mox
