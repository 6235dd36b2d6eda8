#pragma once
// What the planning tabs ask of the open chapter editor beyond their host's callbacks. The
// editor's controller implements it and installs itself as AppContext::planningEditor while it
// runs; a tab finds none while no editor is open, and tests install their own.
class PlanningEditor {
public:
    virtual ~PlanningEditor() = default;

    // The record in the main area went away (its outline item was deleted): the main editor shows
    // no chapter, storing what was typed first.
    virtual void showNoChapter() = 0;
};
