# Writes <catalogue>.sum beside a compiled catalogue: its size in bytes and
# its SHA-256. The program loads a catalogue only when both still match
# (app/Catalogue.cpp): QTranslator trusts the file's offsets, and a damaged
# one crashes it instead of failing to load.
#   cmake -DQM=<path to .qm> -P CatalogueRecord.cmake
if(NOT QM)
    message(FATAL_ERROR "CatalogueRecord.cmake: QM is not set")
endif()
file(SIZE "${QM}" _size)
file(SHA256 "${QM}" _sha256)
file(WRITE "${QM}.sum" "${_size} ${_sha256}\n")
