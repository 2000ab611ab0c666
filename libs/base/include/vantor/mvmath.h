// Numbers: the process-wide random generator and the tolerant comparison of doubles.
#pragma once

#include <math.h>

// round(double): the engine rounds with the C library's ::round from <math.h> (halves away from
// zero; the result converts to int where an int is wanted). The engine calls it unqualified, and
// an integer overload with the same parameter would clash with it, so none is declared here.

// Uniform in [0, 1), from one process-wide generator.
double RandomProb();
// Restarts that generator, so that a run can be repeated (tests, replays).
void SeedRandomProb(unsigned long seed);

// 0 when |a - b| <= eps, otherwise -1 when a < b and 1 when a > b (also 1 when either is NaN).
int fcomp(double a, double b, double eps);
