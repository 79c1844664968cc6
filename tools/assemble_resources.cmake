# Brings the resource root OUT up to date with the source resources (SOURCE) and the
# generators' folders (GENERATED, HOUSES), later ones over earlier ones: changed files are copied
# in place and files none of them has any more are removed, so a test reading the root while it
# is brought up to date never finds a file missing that is still made. Leftover generated files
# in an old source tree (earlier builds wrote them there) are overwritten by the generators' own.
set(wanted "")
foreach(dir "${SOURCE}" "${GENERATED}" "${HOUSES}")
  file(GLOB_RECURSE files RELATIVE "${dir}" "${dir}/*")
  list(FILTER files EXCLUDE REGEX "\\.tmp[0-9]+$")
  list(APPEND wanted ${files})
  file(COPY "${dir}/" DESTINATION "${OUT}" PATTERN "*.tmp[0-9]*" EXCLUDE)
endforeach()
file(GLOB_RECURSE present RELATIVE "${OUT}" "${OUT}/*")
list(REMOVE_ITEM present ${wanted})
foreach(f ${present})
  file(REMOVE "${OUT}/${f}")
endforeach()
