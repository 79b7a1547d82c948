// Random: the engine's one shared generator of random numbers.
//
// Seeding it with Seed makes every later draw, by anyone, repeat the same sequence, so whoever seeds it
// affects every other user. Any thread may draw; draws are serialised by a lock.
#pragma once

#include "engine/describe/member_text.h"
#include "engine/math/math.h"

namespace ormo::engine {

class Random {
 public:
  static void Seed(int seed);

  // In [0, 1], both ends included.
  static float value();
  // In [min, max): max itself is never drawn. Equal bounds give min; with max below min the result lies in
  // (max, min].
  static int Range(int min, int max);
  // In [min, max], both ends included; the bounds may come in either order.
  static float Range(float min, float max);

  // The scripts' Range: their numbers carry no integer type, so two whole numbers draw an integer with the
  // maximum excluded, and any other pair a number with both ends included.
  static double RangeOfNumbers(double min, double max);

  static Vector2 pointInUnitCircle();  // uniform over the disc of radius 1
  static Vector3 pointInUnitBall();    // uniform over the ball of radius 1
  static Vector3 pointOnUnitSphere();  // uniform over the sphere's surface
  static Quaternion rotation();        // uniform over all orientations

  static void Describe(auto& type) {
    type.Named("Random");
    type.Static("Seed", &Random::Seed,
                Says("seed",
                     "seeds the one shared generator, so that every later draw, by anyone, repeats the same "
                     "sequence"));
    type.StaticProperty("value", &Random::value, Says("a number from 0 to 1, both ends included"));
    type.Static("Range", &Random::RangeOfNumbers,
                Says("min, max",
                     "two whole numbers draw a whole number from min up to but not including max (equal "
                     "bounds give min); any other pair a number from min to max, both ends included"));
    type.StaticProperty("pointInUnitCircle", &Random::pointInUnitCircle,
                        Says("a point spread evenly over the disc of radius 1"));
    type.StaticProperty("pointInUnitBall", &Random::pointInUnitBall,
                        Says("a point spread evenly over the ball of radius 1"));
    type.StaticProperty("pointOnUnitSphere", &Random::pointOnUnitSphere,
                        Says("a point spread evenly over the surface of the sphere of radius 1"));
    type.StaticProperty("rotation", &Random::rotation,
                        Says("a rotation spread evenly over all orientations"));
  }
};

}  // namespace ormo::engine
