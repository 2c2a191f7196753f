# Shortcuts for the two README commands.
.PHONY: play test
play:
	scripts/play.sh
test:
	scripts/test.sh
