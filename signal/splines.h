// The spline unit: the cubic smoothing spline with clamped ends, and the
// interpolating curves the chart primitive draws through a series of points
// (spline under tension, parabolic spline, cubic spline, Lagrange polynomial).
//
// All routines are stateless. A series is a count N with zero-based arrays of
// at least N doubles; the abscissae must be strictly increasing (nothing
// checks it). A routine reads and writes only elements 0..N-1 of the arrays it
// is given; the builds write only their output arrays.
//
// Arithmetic follows the workstation's rules: a division by zero or an invalid
// operation gives an infinity or NaN quietly, while a floating-point overflow
// throws std::overflow_error (a build then leaves its outputs as they were).
// The caller's floating-point status flags are left as they were found.
#pragma once

#include <cstdint>

namespace SPLINES {

// ---- Smoothing spline ----------------------------------------------------
// Among the cubic splines with knots at X whose end slopes equal the end
// chords of the data, the one minimising sum (Y[i]-g(X[i]))^2 + P * int g''^2.
// P = 0 interpolates. Element i (1..N-1) of A, B, C, D describes the interval
// X[i-1]..X[i]: with t = x - X[i-1], g = D[i] + C[i] t + B[i] t^2 + A[i] t^3.
// Element 0 is never written; for N < 3 nothing is written.
void SPLINESMOOTH(int32_t N, const double* X, const double* Y, double P, double* A, double* B,
                  double* C, double* D);

// Value, first and second derivative of the fitted curve at U; N >= 2.
// Y is accepted for symmetry with the fit and is not read (may be null).
// Points outside X[0]..X[N-1] extrapolate the end cubics.
double SEVALSMOOTH(int32_t N, const double* X, double U, const double* Y, const double* A,
                   const double* B, const double* C, const double* D);
double SEVALSMOOTH1DIFF(int32_t N, const double* X, double U, const double* Y, const double* A,
                        const double* B, const double* C, const double* D);
double SEVALSMOOTH2DIFF(int32_t N, const double* X, double U, const double* Y, const double* A,
                        const double* B, const double* C, const double* D);

// ---- Hyperbolic helpers ----------------------------------------------------
// cosh and sinh from the exponential; where the computation overflows they
// return 1.0 instead of raising (the tension spline relies on that).
double FNCH(double x);
double FNSH(double x);

// ---- Spline under tension --------------------------------------------------
// Sigma is the square of the tension. YP receives the second derivative of
// the curve at every point; for N < 3 YP is left untouched. The end rows hold
// the curve's end slopes at the end chord slopes.
void SPLINESTRAIN(int32_t N, const double* X, const double* Y, double Sigma, double* YP);
double SEVALSTRAIN(int32_t N, double U, const double* X, const double* Y, double Sigma,
                   const double* YP);
double SEVALSTRAIN1DIFF(int32_t N, double U, const double* X, const double* Y, double Sigma,
                        const double* YP);
double SEVALSTRAIN2DIFF(int32_t N, double U, const double* X, const double* Y, double Sigma,
                        const double* YP);

// ---- Parabolic spline ------------------------------------------------------
// Knots at the points and at every interval's midpoint; on X[k-1]..X[k] the
// second derivative is C[k-1] on the left half and C[k] on the right half.
// For N < 3 C is left untouched.
void SPLINE2P(int32_t N, const double* X, const double* Y, double* C);
double SEVAL2P(int32_t N, double U, const double* X, const double* Y, const double* C);
double SEVAL2P1DIFF(int32_t N, double U, const double* X, const double* Y, const double* C);

// ---- Cubic spline ----------------------------------------------------------
// Interpolating cubic spline whose third derivative at each end equals the
// third divided difference of the four end points. On X[i]..X[i+1]:
// Y[i] + B[i] t + C[i] t^2 + D[i] t^3 with t = U - X[i].
// For N < 3 B, C and D are left untouched.
void SPLINE3P(int32_t N, const double* X, const double* Y, double* B, double* C, double* D);
double SEVAL3P(int32_t N, double U, const double* X, const double* Y, const double* B,
               const double* C, const double* D);

// ---- Lagrange polynomial ---------------------------------------------------
// Value at U of the polynomial through at most LAGR_MAX_POINTS points; factors
// whose abscissa equals X[i] are skipped. N <= 0 gives 0.
inline constexpr int32_t LAGR_MAX_POINTS = 100;
double LAGR(int32_t N, double U, const double* X, const double* Y);

}  // namespace SPLINES
