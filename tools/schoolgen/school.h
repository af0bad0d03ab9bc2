// An invented school as the two exchange documents and the levels file describe
// it. Texts are UTF-8 (the documents' encoding); keys are decimal texts as Séneca
// writes them. Every key that one part names exists in the part it refers to,
// except where a field says otherwise.
#pragma once

#include <string>
#include <vector>

namespace tt::schoolgen {

struct Frame {
  std::string key, name;
};

struct Slot {
  std::string key, description;
  int start = 0, end = 0;  // minutes after midnight
  std::string frame;       // Frame::key
};

struct Subject {
  std::string key;  // unique in the whole document (one per course offer)
  std::string name;
};

struct Course {
  std::string key;      // course offer
  std::string studies;  // name of the studies
  std::string nivel;    // what the levels file gives it (at most 5 characters)
  std::string curso;    // course number, one digit
  int level_key = 0;    // Level::key
  std::vector<Subject> subjects;
};

struct Unit {
  std::string key, name;
  size_t course = 0;  // index into School::courses
};

struct Teacher {
  std::string key, taken, department, first, surname1, surname2;
};

struct Activity {
  std::string flag;  // "N" non-regular, "S" regular
  std::string key, name;
};

struct Room {
  std::string key, name;
};

struct Origin {
  int category = 0;
  std::string code, description;
};

struct Level {
  int key = 0;
  std::string code, description;
};

struct Authorisation {
  int key = 0, activity = 0, category = 0, level = 0;
};

// One record of a teacher's section of the planning document.
struct Duty {
  std::string subject;  // Subject::key; empty for an activity
  std::string offer;    // Course::key; may be empty for an activity
  std::string name;     // subject or activity name
  std::string unit;     // Unit::key; may be empty for an activity
  std::string unit_name;
  std::string level;     // Level::key as text; may be empty for an activity
  std::string pattern;   // session pattern, digits adding up to the weekly hours
  std::string room;      // Room::key or empty
  std::string origin;    // Origin::code or empty
  std::string activity;  // "1" for teaching a subject, else Activity::key
};

// A teacher's section; `key` may be one Séneca does not know (a newcomer).
struct PlanningSection {
  std::string key, name, post, email;
  std::vector<Duty> duties;
};

struct School {
  std::string year, start, end;
  std::vector<Frame> frames;
  std::vector<Slot> slots;
  std::vector<Course> courses;
  std::vector<Unit> units;
  std::vector<Teacher> teachers;
  std::vector<Activity> activities;
  std::vector<Room> rooms;
  std::vector<Origin> origins;
  std::vector<Level> levels;
  std::vector<Authorisation> authorisations;
  std::vector<PlanningSection> planning;
};

}  // namespace tt::schoolgen
