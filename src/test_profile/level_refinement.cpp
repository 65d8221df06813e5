// With the frequencies fixed, the integral is a convex function of the log-levels
// y_k, and so is the log of each band's integral, ln G_b(y) (the log of an integral
// of exponentials of functions linear in y). A tangent plane to a convex function
// lies below it, so levels that keep the tangent of ln G_b, taken at the current
// levels, at or above the band's ln(level × width) keep G_b itself there: every
// step covers. Each step is a convex problem (a convex integral under linear
// constraints), solved by a log-barrier Newton method on a dense system of at most
// K unknowns; the steps lower the integral until the tangents stop moving it.
//
// On the segment from f_k to f_k+1, L = ln(f_k+1 / f_k), with s in [0, 1] along it
// in ln f, the integrand P(f) f is e^(x_k + y_k + s z), z = L + y_k+1 - y_k, so each
// integral and derivative is a combination of the moments
// m_j(z) = ∫0..1 s^j e^(s z) ds, j = 0, 1, 2.
#include "test_profile/level_refinement.h"

#include <algorithm>
#include <cmath>

#include "core/portable_math.h"

namespace psdbands {
namespace {

constexpr int SERIES_TERMS = 30;     // |z| < 1: the tail lies below 1/30!
constexpr int STEPS_AT_MOST = 40;    // of the sequence
constexpr double STEP_GAIN = 1e-12;  // a step that lowers the integral by less ends it
constexpr double START_LIFT = 1e-9;  // nepers: every constraint strictly met at the start
constexpr double BARRIER_GROWTH = 16.0;
constexpr double BARRIER_GAP = 1e-11;       // rows / t at the end, the integral scaled to 1
constexpr int NEWTON_AT_MOST = 50;          // for each t
constexpr double NEWTON_DECREMENT = 1e-12;  // relative to the barrier's value
constexpr int HALVINGS_AT_MOST = 60;
constexpr double ARMIJO = 0.25;
constexpr double TO_BOUNDARY = 0.99;

struct Moments {
    double m0, m1, m2;
};

// m_j(z), j = 0, 1, 2: near 0 by the series sum z^n / (n! (n + j + 1)); beyond it
// by parts, m_0 = (e^z - 1) / z and m_j = (e^z - j m_j-1) / z, which cancel little
// once |z| >= 1.
Moments moments(double z) {
    if (std::fabs(z) < 1.0) {
        Moments m{0.0, 0.0, 0.0};
        double power = 1.0;  // z^n / n!
        for (int n = 0; n < SERIES_TERMS; ++n) {
            m.m0 += power / (n + 1);
            m.m1 += power / (n + 2);
            m.m2 += power / (n + 3);
            power = power * z / (n + 1);
        }
        return m;
    }
    const double e = portable_exp(z);
    const double m0 = (e - 1.0) / z;
    const double m1 = (e - m0) / z;
    return {m0, m1, (e - 2.0 * m1) / z};
}

// weight · y >= bound, weight nonzero on a few breakpoints.
struct Row {
    std::vector<std::size_t> at;
    std::vector<double> weight;
    double bound = 0.0;

    double slack(const std::vector<double>& y) const {
        double sum = -bound;
        for (std::size_t n = 0; n < at.size(); ++n) sum += weight[n] * y[at[n]];
        return sum;
    }
};

// A dense symmetric system H d = r by Cholesky; false when H is not positive definite.
bool solve_symmetric(std::vector<double> h, std::vector<double>& r, std::size_t n) {
    for (std::size_t j = 0; j < n; ++j) {
        double diagonal = h[j * n + j];
        for (std::size_t k = 0; k < j; ++k) diagonal -= h[j * n + k] * h[j * n + k];
        if (!(diagonal > 0.0)) return false;
        const double root = std::sqrt(diagonal);
        h[j * n + j] = root;
        for (std::size_t i = j + 1; i < n; ++i) {
            double sum = h[i * n + j];
            for (std::size_t k = 0; k < j; ++k) sum -= h[i * n + k] * h[j * n + k];
            h[i * n + j] = sum / root;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < i; ++k) r[i] -= h[i * n + k] * r[k];
        r[i] /= h[i * n + i];
    }
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t k = i + 1; k < n; ++k) r[i] -= h[k * n + i] * r[k];
        r[i] /= h[i * n + i];
    }
    return true;
}

class Refinement {
  public:
    Refinement(const Profile& profile, const std::vector<Demand>& demands, double floor);
    // The levels at the end of the sequence, ln(P / reference).
    std::vector<double> run();
    double reference() const { return reference_; }

  private:
    double integral(const std::vector<double>& y) const;
    void take_tangents(const std::vector<double>& y);
    // t · integral · scale - sum of ln(slack); false in `inside` outside the rows.
    double barrier(const std::vector<double>& y, double t, bool& inside) const;
    // Gradient and Hessian of the barrier at y (inside the rows).
    void derivatives(const std::vector<double>& y, double t, std::vector<double>& gradient,
                     std::vector<double>& hessian) const;
    // The convex step from y, strictly inside the rows; false if Newton failed.
    bool step(std::vector<double>& y) const;

    std::size_t count_;
    double first_frequency_;         // f_0, Hz
    std::vector<double> frequency_;  // f_k / f_0
    std::vector<double> x_;          // ln(f_k / f_0)
    std::vector<double> start_;      // ln(P_k / reference)
    double reference_ = 0.0;         // the highest level at the start
    const std::vector<Demand>& demands_;
    double floor_y_;
    std::vector<Row> rows_;
    double scale_ = 1.0;  // 1 / the integral where the step starts
};

Refinement::Refinement(const Profile& profile, const std::vector<Demand>& demands, double floor)
    : count_(profile.breakpoints.size()), first_frequency_(profile.breakpoints.front().frequency), demands_(demands) {
    const std::vector<Breakpoint>& p = profile.breakpoints;
    for (const Breakpoint& b : p) reference_ = std::max(reference_, b.level);
    for (const Breakpoint& b : p) {
        frequency_.push_back(b.frequency / p.front().frequency);
        x_.push_back(portable_log(b.frequency / p.front().frequency));
        start_.push_back(portable_log(b.level / reference_));
    }
    floor_y_ = portable_log(floor / reference_);
}

double Refinement::integral(const std::vector<double>& y) const {
    double sum = 0.0;
    for (std::size_t k = 0; k + 1 < count_; ++k) {
        const double length = x_[k + 1] - x_[k];
        sum += portable_exp(x_[k] + y[k]) * length * moments(length + y[k + 1] - y[k]).m0;
    }
    return sum;
}

// A row for each band (the tangent of ln G_b at y), then one for each breakpoint's floor.
void Refinement::take_tangents(const std::vector<double>& y) {
    rows_.clear();
    for (const Demand& d : demands_) {
        const double lower = d.lower / first_frequency_;
        const double upper = d.upper / first_frequency_;
        Row row;
        double band = 0.0;                       // G_b
        std::vector<double> slope(count_, 0.0);  // dG_b / dy
        for (std::size_t k = 0; k + 1 < count_; ++k) {
            const double from = std::max(lower, frequency_[k]);
            const double to = std::min(upper, frequency_[k + 1]);
            if (!(to > from)) continue;
            const double length = x_[k + 1] - x_[k];
            const double z = length + y[k + 1] - y[k];
            const double s1 = portable_log(from / frequency_[k]) / length;
            const double ds = portable_log(to / from) / length;
            const Moments m = moments(ds * z);
            const double a = portable_exp(x_[k] + y[k] + s1 * z) * length * ds;
            band += a * m.m0;
            slope[k] += a * ((1.0 - s1) * m.m0 - ds * m.m1);
            slope[k + 1] += a * (s1 * m.m0 + ds * m.m1);
        }
        double dot = 0.0;
        for (std::size_t k = 0; k < count_; ++k) {
            if (slope[k] == 0.0) continue;
            row.at.push_back(k);
            row.weight.push_back(slope[k] / band);
            dot += slope[k] / band * y[k];
        }
        const double needed = d.level / reference_ * (upper - lower);
        row.bound = portable_log(needed) - portable_log(band) + dot;
        rows_.push_back(row);
    }
    for (std::size_t k = 0; k < count_; ++k) rows_.push_back({{k}, {1.0}, floor_y_});
}

double Refinement::barrier(const std::vector<double>& y, double t, bool& inside) const {
    double value = t * scale_ * integral(y);
    inside = true;
    for (const Row& row : rows_) {
        const double slack = row.slack(y);
        if (!(slack > 0.0)) {
            inside = false;
            return 0.0;
        }
        value -= portable_log(slack);
    }
    return value;
}

void Refinement::derivatives(const std::vector<double>& y, double t, std::vector<double>& gradient,
                             std::vector<double>& hessian) const {
    const std::size_t n = count_;
    std::fill(gradient.begin(), gradient.end(), 0.0);
    std::fill(hessian.begin(), hessian.end(), 0.0);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const double length = x_[k + 1] - x_[k];
        const Moments m = moments(length + y[k + 1] - y[k]);
        const double b = t * scale_ * portable_exp(x_[k] + y[k]) * length;
        gradient[k] += b * (m.m0 - m.m1);
        gradient[k + 1] += b * m.m1;
        hessian[k * n + k] += b * (m.m0 - 2.0 * m.m1 + m.m2);
        hessian[k * n + k + 1] += b * (m.m1 - m.m2);
        hessian[(k + 1) * n + k] += b * (m.m1 - m.m2);
        hessian[(k + 1) * n + k + 1] += b * m.m2;
    }
    for (const Row& row : rows_) {
        const double slack = row.slack(y);
        for (std::size_t i = 0; i < row.at.size(); ++i) {
            gradient[row.at[i]] -= row.weight[i] / slack;
            for (std::size_t j = 0; j < row.at.size(); ++j) {
                hessian[row.at[i] * n + row.at[j]] += row.weight[i] * row.weight[j] / (slack * slack);
            }
        }
    }
}

bool Refinement::step(std::vector<double>& y) const {
    const std::size_t n = count_;
    std::vector<double> gradient(n);
    std::vector<double> hessian(n * n);
    std::vector<double> trial(n);
    bool inside = false;
    double t = static_cast<double>(rows_.size());
    for (;;) {
        double value = barrier(y, t, inside);
        if (!inside) return false;
        for (int newton = 0; newton < NEWTON_AT_MOST; ++newton) {
            derivatives(y, t, gradient, hessian);
            std::vector<double> d(n);
            for (std::size_t k = 0; k < n; ++k) d[k] = -gradient[k];
            if (!solve_symmetric(hessian, d, n)) return false;
            double decrement = 0.0;  // -gradient · d
            for (std::size_t k = 0; k < n; ++k) decrement -= gradient[k] * d[k];
            // The barrier holds about 16 digits of its value, which grows with t.
            if (decrement < NEWTON_DECREMENT * (1.0 + std::fabs(value))) break;
            // No further than TO_BOUNDARY of the way to the nearest row.
            double alpha = 1.0;
            for (const Row& row : rows_) {
                double along = 0.0;
                for (std::size_t i = 0; i < row.at.size(); ++i) along += row.weight[i] * d[row.at[i]];
                if (along < 0.0) alpha = std::min(alpha, TO_BOUNDARY * row.slack(y) / -along);
            }
            int halving = 0;
            for (; halving < HALVINGS_AT_MOST; ++halving, alpha /= 2.0) {
                for (std::size_t k = 0; k < n; ++k) trial[k] = y[k] + alpha * d[k];
                const double next = barrier(trial, t, inside);
                if (inside && next <= value - ARMIJO * alpha * decrement) {
                    value = next;
                    break;
                }
            }
            if (halving == HALVINGS_AT_MOST) break;
            y = trial;
        }
        if (static_cast<double>(rows_.size()) / t < BARRIER_GAP) return true;
        t *= BARRIER_GROWTH;
    }
}

std::vector<double> Refinement::run() {
    std::vector<double> y = start_;
    for (double& level : y) level += START_LIFT;
    double current = integral(y);
    for (int round = 0; round < STEPS_AT_MOST; ++round) {
        take_tangents(y);
        scale_ = 1.0 / current;
        std::vector<double> next = y;
        if (!step(next)) break;
        const double lowered = integral(next);
        if (!(lowered < current)) break;
        y = next;
        const bool settled = lowered > current * (1.0 - STEP_GAIN);
        current = lowered;
        if (settled) break;
    }
    return y;
}

}  // namespace

void refine_levels(Profile& profile, const std::vector<Demand>& demands, double floor) {
    Refinement refinement(profile, demands, floor);
    const std::vector<double> y = refinement.run();
    for (std::size_t k = 0; k < y.size(); ++k) {
        profile.breakpoints[k].level = refinement.reference() * portable_exp(y[k]);
    }
    raise_to_cover(profile, demands);
}

}  // namespace psdbands
