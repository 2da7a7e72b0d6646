#include "runtime/float_math.h"

#include <emmintrin.h>

#include <cmath>

#include "runtime/runtime.h"

namespace vorn {

// The instruction, unlike the C++ conversion, has an answer for every double.
CALLED_BY_GENERATED_CODE static int double_to_int(double a) { return _mm_cvttsd_si32(_mm_set_sd(a)); }
CALLED_BY_GENERATED_CODE static int double_greater(double a, double b) { return a > b; }
CALLED_BY_GENERATED_CODE static int double_greater_or_equal(double a, double b) { return a >= b; }
CALLED_BY_GENERATED_CODE static int double_less(double a, double b) { return a < b; }
CALLED_BY_GENERATED_CODE static int double_less_or_equal(double a, double b) { return a <= b; }
CALLED_BY_GENERATED_CODE static int double_equal(double a, double b) { return a == b; }
CALLED_BY_GENERATED_CODE static int double_not_equal(double a, double b) { return a != b; }

Word double_helper_address(DoubleHelper helper) {
    switch (helper) {
        case DoubleHelper::to_int: return to_word(&double_to_int);
        case DoubleHelper::greater: return to_word(&double_greater);
        case DoubleHelper::greater_or_equal: return to_word(&double_greater_or_equal);
        case DoubleHelper::less: return to_word(&double_less);
        case DoubleHelper::less_or_equal: return to_word(&double_less_or_equal);
        case DoubleHelper::equal: return to_word(&double_equal);
        case DoubleHelper::not_equal: return to_word(&double_not_equal);
    }
    __builtin_unreachable();
}

// Computed in double precision, and rounded once.
static float sine(float x) { return std::sin(double{x}); }
static float cosine(float x) { return std::cos(double{x}); }
static float tangent(float x) { return std::tan(double{x}); }
static float arcsine(float x) { return std::asin(double{x}); }
static float arccosine(float x) { return std::acos(double{x}); }
static float arctangent(float x) { return std::atan(double{x}); }
static float arctangent2(float y, float x) { return std::atan2(double{y}, double{x}); }
static float exponential(float x) { return std::exp(double{x}); }
static float power(float x, float y) { return std::pow(double{x}, double{y}); }

void declare_float_math() {
    define<sine>("sine", BA_PUBLIC);
    define<cosine>("cosine", BA_PUBLIC);
    define<tangent>("tangent", BA_PUBLIC);
    define<arcsine>("arcsine", BA_PUBLIC);
    define<arccosine>("arccosine", BA_PUBLIC);
    define<arctangent>("arctangent", BA_PUBLIC);
    define<exponential>("exponential", BA_PUBLIC);
    define<arctangent2>("arctangent2", BA_PUBLIC);
    define<power>("power", BA_PUBLIC);
}

}  // namespace vorn
