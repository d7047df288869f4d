#pragma once

// Sine and cosine of an angle given in turns (1 is a full circle), made of plain arithmetic only,
// so that the disc's sounds and pictures come out the same on every machine.
double DemoSine(double turns);
double DemoCosine(double turns);
