// The questions of a deletion answered from queues (cancel when a queue runs dry), with a record
// of what was asked.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "planner/store/organisation_deletion.h"

class ScriptedQuestions : public DeletionQuestions {
 public:
  int AskMode(OrganisationKind kind, Dependents dependents, const std::string& name) override {
    asked.push_back((kind == OrganisationKind::kDepartment ? "Abteilung " : "Bereich ") + name +
                    (dependents == Dependents::kAppointments ? ": Termine" : ": Bereiche"));
    if (on_question) on_question();
    return Next(&modes, kDeleteCancelled);
  }
  int Choose(OrganisationKind) override { return Next(&choices, kHighestOrganisationNumber); }

  std::deque<int> modes;
  std::deque<int> choices;
  std::vector<std::string> asked;
  std::function<void()> on_question;  // called as each question is asked

 private:
  static int Next(std::deque<int>* queue, int dry) {
    if (queue->empty()) return dry;
    const int next = queue->front();
    queue->pop_front();
    return next;
  }
};
