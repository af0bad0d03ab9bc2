/*
 * Compares the previous Séneca timetable with the new one, teacher by teacher. Comparer merges
 * both into one list of entries keyed by X_EMPLEADO, and each entry pools the activities of every
 * group with that key on each side. Result then reports teachers who appeared, vanished or
 * changed, the last found by multiset differences of session keys. TextIds are compared directly
 * and every text is read from now.texts, so the previous timetable's ids must come from that same
 * pool.
 */
#include "import/timetable_changes.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <tuple>

#include "exchange/cp1252.h"
#include "exchange/run_report.h"
#include "import/import_text.h"

namespace tt {
namespace {

// One teacher's sessions in both timetables, whatever number of groups they had.
struct Side {
  // These point into the vectors passed to Take, so those vectors must outlive the Comparer.
  std::vector<const RegularActivity*> regular;
  std::vector<const NonRegularActivity*> non_regular;
  // Set only on the new side, where Who uses it to name the teacher from PROFT.
  size_t profesor = kNoRow;  // the first row of PROFT in the new timetable
  bool present = false;
};

using RegularKey = std::tuple<TextId, TextId, TextId, TextId, TextId, TextId>;
// Fields such as inicio, fin, horini and horfin are left out of the key, so a session that differs
// only in those counts as unchanged.
RegularKey KeyOf(const RegularActivity* a) {
  return {a->dia, a->tramo, a->dependencia, a->unidad, a->materia, a->actividad};
}
std::pair<TextId, TextId> KeyOf(const NonRegularActivity* a) { return {a->actividad, a->minutos}; }

// The sessions of `from` that `other` lacks, counting repeats (a multiset difference).
template <typename T>
std::vector<const T*> Missing(std::vector<const T*> from, std::vector<const T*> other) {
  // Sessions with equal keys are equivalent. With `from` {A,A,B} and `other` {A,C}, set_difference
  // on the two sorted lists leaves {A,B}: one A survives because `other` matches only one.
  auto less = [](const T* a, const T* b) { return KeyOf(a) < KeyOf(b); };
  std::sort(from.begin(), from.end(), less);
  std::sort(other.begin(), other.end(), less);
  std::vector<const T*> out;
  std::set_difference(from.begin(), from.end(), other.begin(), other.end(), std::back_inserter(out),
                      less);
  return out;
}

class Comparer {
 public:
  Comparer(const SenecaTimetable& now, const TimetableNames& names) : now_(now), names_(names) {}

  void Take(const std::vector<TeacherTimetable>& teachers, bool is_new) {
    for (const TeacherTimetable& t : teachers) {
      // The first group with a given X_EMPLEADO creates the entry, and later groups with that key,
      // from either side, add to it. The new timetable is taken first, so order_ follows the new
      // document, and teachers found only in the previous one are appended after.
      auto [it, added] = index_.emplace(t.x_empleado, order_.size());
      if (added) order_.push_back({t.x_empleado, {}, {}});
      Entry& e = order_[it->second];
      Side& side = is_new ? e.now : e.before;
      side.present = true;
      // When one employee has several groups, the first PROFT row names the teacher.
      if (is_new && side.profesor == kNoRow) side.profesor = t.profesor;
      for (const RegularActivity& a : t.regular) side.regular.push_back(&a);
      for (const NonRegularActivity& a : t.non_regular) side.non_regular.push_back(&a);
    }
  }

  TimetableChanges Result() const {
    TimetableChanges changes;
    std::vector<ReviewEntry> gone;
    for (const Entry& e : order_) {
      if (!e.before.present) {
        ++changes.appeared;
        changes.teachers.push_back(
            {false, Who(e) + ": nuevo en el documento, con " + Sessions(e.now), {}});
      } else if (!e.now.present) {
        ++changes.disappeared;
        gone.push_back(
            {false, Who(e) + ": ya no está en el documento; tenía " + Sessions(e.before), {}});
      } else if (ReviewEntry entry = Differences(e); !entry.details.empty()) {
        ++changes.changed;
        changes.teachers.push_back(std::move(entry));
      }
    }
    // Gone teachers follow all the others, in the previous document's order.
    changes.teachers.insert(changes.teachers.end(), gone.begin(), gone.end());
    return changes;
  }

 private:
  struct Entry {
    TextId x_empleado;
    Side before, now;
  };

  // A teacher in the new document is named from PROFT together with the employee key; a teacher
  // who is gone has only the key, through names_.Employee.
  std::string Who(const Entry& e) const {
    return e.now.present ? names_.Teacher(e.now.profesor) + " (empleado " +
                               Cp1252ToUtf8(now_.Text(e.x_empleado)) + ")"
                         : "empleado " + names_.Employee(now_.Text(e.x_empleado));
  }

  static std::string Sessions(const Side& side) {
    return CountText(side.regular.size()) + " sesiones del horario regular y " +
           CountText(side.non_regular.size()) + " horas del no regular";
  }

  // In the order of the week.
  void ByTime(std::vector<const RegularActivity*>& list) const {
    // Sorts by day, then start. A day that is not a whole number sorts as 99, after the week, and
    // such a start sorts as -1, first in its day; stable_sort keeps the key order among equal
    // times.
    auto when = [&](const RegularActivity* a) {
      return std::make_tuple(WholeNumber(now_.Text(a->dia)).value_or(99),
                             WholeNumber(now_.Text(a->horini)).value_or(-1));
    };
    std::stable_sort(
        list.begin(), list.end(),
        [&](const RegularActivity* a, const RegularActivity* b) { return when(a) < when(b); });
  }

  // Removed means before minus now, and added means now minus before. Details list regular
  // removals, regular additions, then the non-regular ones. The summary counts both kinds: 2
  // regular and 1 non-regular removed with nothing added gives r = 3 with the plural text and a =
  // 0.
  ReviewEntry Differences(const Entry& e) const {
    std::vector<const RegularActivity*> removed = Missing(e.before.regular, e.now.regular);
    std::vector<const RegularActivity*> added = Missing(e.now.regular, e.before.regular);
    ByTime(removed);
    ByTime(added);
    const auto removed_other = Missing(e.before.non_regular, e.now.non_regular);
    const auto added_other = Missing(e.now.non_regular, e.before.non_regular);
    ReviewEntry entry;
    for (const RegularActivity* a : removed)
      entry.details.push_back("quitada: " + names_.Session(*a));
    for (const RegularActivity* a : added)
      entry.details.push_back("añadida: " + names_.Session(*a));
    for (const NonRegularActivity* a : removed_other)
      entry.details.push_back("quitada (no regular): " + names_.NonRegular(*a));
    for (const NonRegularActivity* a : added_other)
      entry.details.push_back("añadida (no regular): " + names_.NonRegular(*a));
    const size_t r = removed.size() + removed_other.size();
    const size_t a = added.size() + added_other.size();
    entry.text = Who(e) + ": " + CountText(r) +
                 (r == 1 ? " sesión quitada, " : " sesiones quitadas, ") + CountText(a) +
                 (a == 1 ? " añadida" : " añadidas");
    return entry;
  }

  const SenecaTimetable& now_;
  const TimetableNames& names_;
  // Maps an X_EMPLEADO id to its entry's position in order_.
  std::map<TextId, size_t> index_;
  std::vector<Entry> order_;
};

}  // namespace

TimetableChanges CompareTimetables(const std::vector<TeacherTimetable>& previous,
                                   const SenecaTimetable& now, const TimetableNames& names) {
  Comparer comparer(now, names);
  // The new timetable must be taken first, so that order_ and each teacher's profesor come from
  // it.
  comparer.Take(now.teachers, true);
  comparer.Take(previous, false);
  return comparer.Result();
}

}  // namespace tt
