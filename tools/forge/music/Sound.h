// Sound: one sounding note or drum hit. It adds itself into a voice's stereo
// buffers block by block and says when it has died away.
#pragma once

class Sound {
public:
    virtual ~Sound() = default;
    virtual void render(float* left, float* right, int frames) = 0;
    virtual bool finished() const = 0;
};
