// Precompiled for app_data: the Qt headers nearly every record, DAO and request includes. No Qt
// Widgets here: the data layer is built without them.
#pragma once
#include <QtCore>
#include <QtGui>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
