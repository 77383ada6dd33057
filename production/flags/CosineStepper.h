// CosineStepper: walks from one value to another in a fixed number of steps
// along half a cosine wave, slow at both ends. The n-th call of next() after
// start (counting from 0) returns from (1 - t) + to t, t = (1 - cos(n 180/steps degrees)) / 2.
#pragma once

class CosineStepper {
public:
    void start(float from, float to, int steps);
    float next();

private:
    float from = 0.0f;
    float to = 0.0f;
    int steps = 1;
    int step = 0;
};
