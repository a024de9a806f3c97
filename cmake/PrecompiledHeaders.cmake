# Headers that most sources of a target include and that take longer to parse than the code that
# uses them (GoogleTest, Qt, jsoncpp): parsed once per target into a precompiled header.
# CMAKE_DISABLE_PRECOMPILE_HEADERS=ON turns them off, e.g. to check that every file includes
# what it uses.

# The Qt headers that nearly every widget source reaches through its own headers.
set(QB_PCH_QT_CORE <QObject> <QString>)
set(QB_PCH_QT_WIDGETS ${QB_PCH_QT_CORE} <QApplication> <QPainter> <QWidget>)

# qb_precompile_headers(<target> <header>...): the headers are precompiled for the target's C++
# sources only (a C source in the same target keeps its plain compile).
function(qb_precompile_headers target)
  set(headers)
  foreach(header IN LISTS ARGN)
    list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
