# Everyday lines as people type them (tests/data/everyday_corpus.tsv), each
# with the value it must give and where that value comes from, calculated
# as one document by the real program.
add_test(NAME cli_everyday_corpus
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/cli/corpus_test.py $<TARGET_FILE:vexal-calc>
    ${CMAKE_CURRENT_SOURCE_DIR}/data/everyday_corpus.tsv
    ${CMAKE_CURRENT_SOURCE_DIR}/golden/golden.ini)
