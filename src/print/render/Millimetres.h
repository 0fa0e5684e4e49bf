#pragma once

#include <cmath>
#include <compare>

namespace kardeno {

// The one conversion between paper and device resolutions: every length in dots, points or inches is reached
// through Millimetres.
inline constexpr double MillimetresPerInch = 25.4;
inline constexpr double PointsPerInch = 72.0;

// A length on paper in millimetres. Sheet geometry stays in this unit until a device converts it, so a length
// in millimetres cannot be mixed up with one in device units.
class Millimetres {
public:
    constexpr Millimetres() = default;
    constexpr explicit Millimetres(double value) : m_value(value) {}

    constexpr double value() const { return m_value; }
    // Truncated toward zero, as the sheet rules cut lengths to whole millimetres.
    Millimetres truncated() const { return Millimetres(std::trunc(m_value)); }
    // Device units at dotsPerInch, not truncated.
    constexpr double toDots(double dotsPerInch) const { return m_value * dotsPerInch / MillimetresPerInch; }
    constexpr double toInches() const { return m_value / MillimetresPerInch; }
    constexpr double toPoints() const { return m_value * (PointsPerInch / MillimetresPerInch); }

    constexpr Millimetres operator+(Millimetres other) const { return Millimetres(m_value + other.m_value); }
    constexpr Millimetres operator-(Millimetres other) const { return Millimetres(m_value - other.m_value); }
    constexpr Millimetres operator*(double factor) const { return Millimetres(m_value * factor); }
    constexpr Millimetres operator/(double divisor) const { return Millimetres(m_value / divisor); }
    constexpr Millimetres& operator+=(Millimetres other)
    {
        m_value += other.m_value;
        return *this;
    }
    constexpr auto operator<=>(const Millimetres&) const = default;

private:
    double m_value = 0;
};

constexpr Millimetres operator""_mm(long double value)
{
    return Millimetres(static_cast<double>(value));
}
constexpr Millimetres operator""_mm(unsigned long long value)
{
    return Millimetres(static_cast<double>(value));
}

} // namespace kardeno
