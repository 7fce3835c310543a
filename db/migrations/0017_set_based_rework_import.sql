-- The rework list imported as a few statements instead of one call per line.
-- Inside its transaction the caller clears the rework marks
-- (proc_Manifest_ResetAllReworks), calls the Begin procedure (which creates
-- the session's staging table), stages the lines it would have marked one by
-- one, and calls the Apply procedure, which marks them and drops the table.

DELIMITER //

DROP PROCEDURE IF EXISTS proc_Manifest_ReworksImportBegin //
CREATE PROCEDURE proc_Manifest_ReworksImportBegin()
    MODIFIES SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmp_Reworks_Import;
    CREATE TEMPORARY TABLE tmp_Reworks_Import (
        line      INT UNSIGNED NOT NULL,
        manifest  DATE         NOT NULL,
        `order`   VARCHAR(64)  NOT NULL,
        part      VARCHAR(64)  NOT NULL,
        PRIMARY KEY (line)
    ) ENGINE=InnoDB;
END //

-- Every staged line marks its part as proc_Manifest_SetAsRework does; the
-- lines it refuses (order not in the manifest, part not in the order, part
-- not nested yet, part removed) mark nothing.
DROP PROCEDURE IF EXISTS proc_Manifest_ReworksImportApply //
CREATE PROCEDURE proc_Manifest_ReworksImportApply()
    MODIFIES SQL DATA
BEGIN
    INSERT IGNORE INTO reworks (part_id)
        SELECT p.id
          FROM tmp_Reworks_Import s
          JOIN orders o ON o.manifest_key = s.manifest AND o.`order` = TRIM(s.`order`)
          JOIN order_parts p ON p.order_id = o.id AND p.part = UPPER(TRIM(s.part))
         WHERE p.removed = 0
           AND EXISTS (SELECT 1 FROM nested_parts n WHERE n.part_id = p.id AND n.slab_ref <> 'NOT NESTED')
         ORDER BY s.line;
    DROP TEMPORARY TABLE IF EXISTS tmp_Reworks_Import;
END //

DELIMITER ;
