# DESC: kept with the duplicate
# BBOX: 1 2 3 4 5 6
walkplayer none type=player
# DESC: belongs to the duplicate
# BBOX: 9 9 9 9 9 9
WALKPLAYER _base
ghost none move=path
