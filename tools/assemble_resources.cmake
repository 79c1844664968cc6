# Builds the resource root OUT from the source resources (SOURCE) and the generators' folders
# (GENERATED, HOUSES), in a fresh folder that replaces the old one at the end, so a reader never
# sees half a tree and nothing stale survives. Leftover generated files in an old source tree
# (earlier builds wrote them there) are overwritten by the generators' own.
set(next "${OUT}.next")
file(REMOVE_RECURSE "${next}")
file(COPY "${SOURCE}/" DESTINATION "${next}" PATTERN "*.tmp*" EXCLUDE)
file(COPY "${GENERATED}/" DESTINATION "${next}")
file(COPY "${HOUSES}/" DESTINATION "${next}")
file(REMOVE_RECURSE "${OUT}")
file(RENAME "${next}" "${OUT}")
