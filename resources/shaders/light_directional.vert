#include lit.vert
