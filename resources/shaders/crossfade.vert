#include texture.vert
