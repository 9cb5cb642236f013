# The Debian changelog made from CHANGELOG.md, the one changelog people read:
# each "## VERSION (YYYY-MM-DD)" heading starts an entry, each "### GROUP"
# heading becomes a line "  GROUP:", each "- item" an item "  * item", and a
# line that continues an item (indented by two blanks) stays under it.

set(_deb_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(_deb_days Sun Mon Tue Wed Thu Fri Sat)
set(_deb_month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)

# "Sun, 13 Dec 2026 00:00:00 +0000" for 2026-12-13.
function(_deb_date year month day out)
  string(REGEX REPLACE "^0+([0-9])" "\\1" month "${month}")
  string(REGEX REPLACE "^0+([0-9])" "\\1" day "${day}")
  math(EXPR index "${month} - 1")
  list(GET _deb_month_offsets ${index} offset)
  list(GET _deb_months ${index} month_name)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${year} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  list(GET _deb_days ${weekday} day_name)
  set(${out} "${day_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# Writes the Debian changelog of package `package` to `output`; fails the
# configuration when the newest entry is not `version`.
function(write_debian_changelog input output package version maintainer)
  file(STRINGS ${input} lines ENCODING UTF-8)
  set(text "")
  set(trailer "")
  set(first "")
  set(in_entry FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
      set(entry_version ${CMAKE_MATCH_1})
      _deb_date(${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} date)
      string(APPEND text "${trailer}${package} (${entry_version}) unstable; urgency=medium\n")
      set(trailer "\n -- ${maintainer}  ${date}\n\n")
      if(first STREQUAL "")
        set(first ${entry_version})
      endif()
      set(in_entry TRUE)
    elseif(NOT in_entry)
      continue()
    elseif(line MATCHES "^### (.+)$")
      string(APPEND text "\n  ${CMAKE_MATCH_1}:\n")
    elseif(line MATCHES "^- (.+)$")
      string(APPEND text "  * ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  (.+)$")
      string(APPEND text "    ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  if(NOT first STREQUAL version)
    message(FATAL_ERROR "CHANGELOG.md's newest version is '${first}', the project's ${version}: "
                        "add a heading \"## ${version} (YYYY-MM-DD)\"")
  endif()
  file(WRITE ${output} "${text}${trailer}")
endfunction()
