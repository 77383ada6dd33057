// Random: the process-wide runtime generator (rand / srand) in the range the
// effects' arithmetic is written for, 0 to 32767, whatever RAND_MAX the C
// library has. Seeding with srand keeps working, so a seeded effect fixes the
// sequence every later caller draws.
#pragma once

// The next value of rand(), reduced to 0 ... 32767.
int runtimeRand();

// a + (b - a) * r / 32767 in single precision, with r = runtimeRand().
float randomBetween(float a, float b);
