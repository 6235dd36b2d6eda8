# One static library per source area. Sources are collected from the area's folder so that a new
# file needs no CMake edit; app/main.cpp is the program's own and stays out of the app libraries.
function(pennova_glob out dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A static library of `sources` (relative to the source root) that links the rest of the
# arguments; an INTERFACE library when there is no .cpp among the sources yet.
function(pennova_add_library name pch sources)
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(cpp_sources)
    list(TRANSFORM sources PREPEND ${CMAKE_SOURCE_DIR}/)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
    target_precompile_headers(${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/${pch})
    pennova_warnings(${name})
    if(PENNOVA_UNITY)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

function(pennova_library name dir)
  pennova_glob(sources ${dir})
  pennova_add_library(${name} pch.h "${sources}" ${ARGN})
endfunction()

# The application as two libraries and one name for both:
#  - app_data: records, DAOs and the network layer (app/database, app/network), the entity types
#    (every …/entity/ folder), app/extention, the store model and the helpers of app/utils named in
#    `helpers` (base names). It knows no screen, and the build enforces it: it is compiled without
#    the Qt Widgets headers and sees app/ only through an include folder that holds nothing but its
#    own headers, so an include of a page, a widget, the router or any other file of app_ui fails
#    to compile. The platform and widget-library headers stay reachable; the pre-build layer check
#    (scripts/check_layers) keeps it off the widget library's views, dialogs and toasts.
#  - app_ui: everything else in app/ (pages, widgets, router, config, the rest of app/utils).
#  - app_core: both, for the program, the tests and the benchmarks.
# `data_links` and `ui_links` are what each links besides the other app library.
function(pennova_app_libraries)
  cmake_parse_arguments(arg "" "" "HELPERS;DATA_LINKS;UI_LINKS" ${ARGN})
  pennova_glob(sources app)
  list(FILTER sources EXCLUDE REGEX "^app/main\\.cpp$")
  list(JOIN arg_HELPERS "|" helpers)
  set(data_regex "^app/(database|network|extention)/|/entity/|^app/objectbox_model\\.|^app/utils/(${helpers})\\.")
  set(data_sources ${sources})
  list(FILTER data_sources INCLUDE REGEX "${data_regex}")
  set(ui_sources ${sources})
  list(FILTER ui_sources EXCLUDE REGEX "${data_regex}")

  # The include folder of app_data: links to platform/, lumenkit/ and to each header of its own.
  set(include_root ${CMAKE_BINARY_DIR}/app_data_include)
  file(REMOVE_RECURSE ${include_root})
  file(MAKE_DIRECTORY ${include_root})
  foreach(area platform lumenkit)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${area} ${include_root}/${area} SYMBOLIC)
  endforeach()
  set(data_headers ${data_sources})
  list(FILTER data_headers INCLUDE REGEX "\\.h$")
  foreach(header ${data_headers})
    get_filename_component(folder ${include_root}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${header} ${include_root}/${header} SYMBOLIC)
  endforeach()

  # Linked for their code only: their usage requirements would bring the Qt Widgets headers.
  pennova_add_library(app_data pch_data.h "${data_sources}" ${arg_DATA_LINKS}
    "$<LINK_ONLY:lumenkit>" "$<LINK_ONLY:platform>")
  set_property(TARGET app_data PROPERTY INCLUDE_DIRECTORIES ${include_root})
  pennova_add_library(app_ui pch.h "${ui_sources}" app_data lumenkit ${arg_UI_LINKS})
  add_library(app_core INTERFACE)
  target_link_libraries(app_core INTERFACE app_ui app_data)

  # Every object of app_data linked without app_ui: a call from the data layer into screen code
  # (a function declared where the data layer sees it but defined in app_ui) fails to link here,
  # whichever objects the program happens to pull in.
  get_target_property(data_type app_data TYPE)
  if(data_type STREQUAL "STATIC_LIBRARY")
    add_executable(app_data_link_check ${CMAKE_SOURCE_DIR}/cmake/app_data_link_check.cpp)
    target_link_libraries(app_data_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,app_data>")
  endif()
endfunction()

# A dropped platform::Result fails the build: a failure must be handled, passed up or ignored by
# name (platform::ignoreResult). Our own targets only; other libraries built here keep their flags.
function(pennova_warnings name)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter -Werror=unused-result)
  target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
endfunction()
