# Lays a saved game into a playthrough's data folder: cmake -DDATA=<folder> -DSAVE=<saved game> -P.
# Whatever the folder held before goes, so each run starts from the same save.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
file(COPY ${SAVE}/ DESTINATION ${DATA})
