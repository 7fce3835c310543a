-- The rework list imported as a few statements instead of one call per line,
-- and the nested slabs' summary reset without waiting for an import.
--
-- The rework list: inside its transaction the caller clears the rework marks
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

-- The nested slabs' summary (removed parts, reworks, manifests, latest
-- manifest) as before, but the orders, parts and rework marks are read into
-- temporary tables first: under READ COMMITTED that read takes no locks, so a
-- reset never waits for an import that holds those rows until it commits (the
-- import's own reset follows its commit). Only the programs' rows are locked.
DROP PROCEDURE IF EXISTS proc_Manifest_Reset //
CREATE PROCEDURE proc_Manifest_Reset()
    MODIFIES SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmp_Manifest_ResetSlabs;
    CREATE TEMPORARY TABLE tmp_Manifest_ResetSlabs (
        slab_ref     VARCHAR(64)    NOT NULL,
        removed_qty  DECIMAL(32,0)  NULL,
        manifests    MEDIUMTEXT     NULL,
        latest       DATE           NULL,
        PRIMARY KEY (slab_ref)
    ) ENGINE=InnoDB;
    INSERT INTO tmp_Manifest_ResetSlabs (slab_ref, removed_qty, manifests, latest)
        SELECT np.slab_ref,
               SUM(p.removed = 1 OR o.removed = 1),
               GROUP_CONCAT(DISTINCT DATE_FORMAT(o.manifest, '%Y-%m-%d') ORDER BY o.manifest SEPARATOR ','),
               MAX(o.manifest)
          FROM nested_parts np
          JOIN order_parts p ON p.id = np.part_id
          JOIN orders o ON o.id = p.order_id
         GROUP BY np.slab_ref;
    DROP TEMPORARY TABLE IF EXISTS tmp_Manifest_ResetReworks;
    CREATE TEMPORARY TABLE tmp_Manifest_ResetReworks (
        reference  VARCHAR(64)  NOT NULL,
        reworks    BIGINT       NOT NULL,
        PRIMARY KEY (reference)
    ) ENGINE=InnoDB;
    INSERT INTO tmp_Manifest_ResetReworks (reference, reworks)
        SELECT reference, reworks FROM view_program_reworks;

    UPDATE cutting_programs cp
      JOIN tmp_Manifest_ResetSlabs x ON x.slab_ref = cp.reference
      LEFT JOIN tmp_Manifest_ResetReworks r ON r.reference = cp.reference
       SET cp.removed_parts = x.removed_qty,
           cp.reworks = COALESCE(r.reworks, 0),
           cp.manifests = COALESCE(x.manifests, ''),
           cp.latest_manifest = x.latest
     WHERE cp.cancelled_at IS NULL AND cp.location IN (0, 1);
    DROP TEMPORARY TABLE IF EXISTS tmp_Manifest_ResetSlabs;
    DROP TEMPORARY TABLE IF EXISTS tmp_Manifest_ResetReworks;
END //

DELIMITER ;
