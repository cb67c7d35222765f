#ifndef JOB_DRAWING_NUMBERS_H_
#define JOB_DRAWING_NUMBERS_H_

#include <string>

/// A round length near `length`: 1, 2 or 5 times a power of ten, not above it
/// (1 for a length of 0 or less).
double roundLength(double length);

/// A drawing position as text: up to `decimals` decimals, trailing zeros
/// dropped ("12.5", "-3", "0.001").
std::string positionText(double value, int decimals = 4);
/// The same, appended to *out.
void appendPositionText(std::string* out, double value, int decimals = 4);

#endif  // JOB_DRAWING_NUMBERS_H_
