# halvane_pack_archive(<target> <output> <root>...)
#
# Adds <target>, built by default, which packs every file under each <root>
# directory into the non-solid 7z archive <output>, naming entries relative to
# the root's parent ("resources/graphics/Loading1.png" for a root ".../resources").
# The packer runs on every build but rewrites the archive only when a file was
# added, removed or changed, so roots filled by other targets just need
# add_dependencies(<target> <generator>). Relative roots are taken from the
# current source directory, a relative output from the current binary directory.
function(halvane_pack_archive target output)
  if(NOT ARGN)
    message(FATAL_ERROR "halvane_pack_archive(${target}): no root directory given")
  endif()
  get_filename_component(archive "${output}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  set(roots)
  foreach(root ${ARGN})
    get_filename_component(root "${root}" ABSOLUTE)
    list(APPEND roots "${root}")
  endforeach()
  add_custom_target(${target} ALL
    COMMAND halvane-pack "${archive}" ${roots}
    BYPRODUCTS "${archive}"
    VERBATIM)
endfunction()
