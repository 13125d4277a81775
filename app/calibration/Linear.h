#pragma once

// Straight-line interpolation in a table of integers, in single precision:
// values[floor(x)] * (1 - (x - floor(x))) + values[ceil(x)] * (x - floor(x)).
// The caller keeps x >= 0 and ceil(x) inside the table.
float linear(const int *values, float x);
