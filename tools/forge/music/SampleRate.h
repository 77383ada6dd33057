// The song's sample rate: CD rate, which the music layer plays as is.
#pragma once

inline constexpr float sampleRate = 44100.0f;
