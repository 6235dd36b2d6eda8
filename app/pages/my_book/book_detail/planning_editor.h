#pragma once
// What the planning tabs ask of the open chapter editor beyond their host's callbacks. The
// editor's controller implements it and installs itself as AppContext::planningEditor while it
// runs; a tab finds none while no editor is open, and tests install their own.
#include "app/database/tables/card_box.h"
#include "app/database/tables/fu_bi_box.h"

class PlanningEditor {
public:
    virtual ~PlanningEditor() = default;

    // The record in the main area went away (its outline item was deleted): the main editor shows
    // no chapter, storing what was typed first.
    virtual void showNoChapter() = 0;

    // The setting cards and marks tabs' calls; an editor that shows neither leaves them as they are.
    // Rebuilds the highlights of the card names (a card or a card type changed).
    virtual void updateCardHighlight() {}
    // Opens the card form on the card; after a save the cards tab and the highlights refresh.
    virtual void editCard(const CardBox& card) { Q_UNUSED(card); }
    // Rebuilds the mark highlights; needUpdate: and redraws the editor.
    virtual void updateBiaoJi(bool needUpdate) { Q_UNUSED(needUpdate); }
    // Opens the mark's edit dialog; after a save or delete the marks tab and highlights refresh.
    virtual void editBiaoJi(const FuBiBox& mark) { Q_UNUSED(mark); }
    // Shows the mark's chapter with the caret on the marked passage.
    virtual void locationFuBi(const FuBiBox& mark) { Q_UNUSED(mark); }
};
