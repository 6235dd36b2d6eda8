#pragma once
// What the application owns for the whole run and hands down to every screen it builds: the sync
// state, the run's session state and the neighbours the home page calls. main() makes one, the
// root application passes it to the route table's page factories, and each page gives it to its
// controller; a test makes its own.
#include "app/config/app_session.h"
#include "app/config/sync_coordinator.h"
#include "app/pages/home/home_neighbours.h"

struct AppContext {
    SyncCoordinator sync;
    AppSession session;
    HomeNeighbours neighbours = HomeNeighbours::ofProgram();
};
