#pragma once

// What the benchmarks that repeat a measurement share: the number of rounds and the median.

#include <QStringList>
#include <algorithm>
#include <vector>

namespace bench {

// --rounds N from the arguments, at least 1.
inline int rounds(const QStringList& args, int fallback = 5) {
  const qsizetype at = args.indexOf(QStringLiteral("--rounds"));
  return at >= 0 ? std::max(1, args.value(at + 1).toInt()) : fallback;
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace bench
